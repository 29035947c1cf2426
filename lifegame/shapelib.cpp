#include "shapelib.h"
