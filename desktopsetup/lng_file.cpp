#include "desktopsetup/lng_file.h"
