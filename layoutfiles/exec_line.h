// Exec lines: the programs that a layout's command codes 0000..00FF start.
#pragma once

#include "layoutfiles/layout_fault.h"
#include "layoutfiles/model.h"

// Reads "<ID> <path> [parameters]" and appends an ExecDef. A path in double quotes may hold
// blanks; path and parameters keep their case. On false `fault` says why (all but its lineStart).
bool ReadExecLine(KeyLayout& layout, const WChar* value, LayoutFaultInfo& fault);
