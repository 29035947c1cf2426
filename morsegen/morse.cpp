#include "morse.h"
