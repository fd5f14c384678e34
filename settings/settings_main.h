// The settings utility TarvinSettings as a program: its whole run, from start-up to the exit code.
#pragma once

int SettingsMain();
