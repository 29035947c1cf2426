#include "CodePage.h"

namespace platform {

std::string Cp1250ToUtf8(std::string_view bytes)
{
    return std::string(bytes); // placeholder until the table lands
}

} // namespace platform
