#pragma once
// A renderer header that knows the picture files: refused.
#include "export/formats/bmp_file.h"
