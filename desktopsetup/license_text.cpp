#include "desktopsetup/license_text.h"
