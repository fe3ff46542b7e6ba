#pragma once
// A renderer header that knows the picture files: refused.
#include "export/bmp_file.h"
