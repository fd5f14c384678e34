#include "desktopsetup/setup_paths.h"
