#include "MorseCode.h"
