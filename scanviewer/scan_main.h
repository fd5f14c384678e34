// The scan code viewer TarvinScan as a program: its whole run, from start-up to the exit code.
#pragma once

int ScanMain();
