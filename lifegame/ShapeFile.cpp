#include "ShapeFile.h"
