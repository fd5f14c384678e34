// The lines the product introduces itself with: in the device programs' about window and in the
// desktop installer's heading. Macros, so that each program spells them in the string literal it
// needs (UTF-16 on the device, the installer's narrow text).
#pragma once

#define TARVIN_PRODUCT_NAME "Tarvin Typist"
#define TARVIN_PRODUCT_VERSION "v1.4"
#define TARVIN_RIGHTS_LINE "(c) Tarvin Typist developers"
#define TARVIN_CONTACT_LINE "tarvin-typist.example"
