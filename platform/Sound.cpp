#include "Sound.h"

namespace platform {

void PlaySound(const std::string&) {}

} // namespace platform
