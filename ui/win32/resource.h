#pragma once

// Identifiers that the resource script and the code share; the resource
// compiler reads only the preprocessor's part of C.

#define TOLVANE_ICON 1
