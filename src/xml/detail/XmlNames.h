#pragma once

#include "xml/detail/XmlAttributes.h"

#include <cstring>

namespace tarn::xml {

// Whether the name field equals the name as the field would keep it (cut
// to the field less one byte), compared byte for byte.
template <std::size_t N> bool sameName(const char (&field)[N], const char* name)
{
    char kept[N];
    copyText(kept, name);
    return std::strncmp(field, kept, N) == 0;
}

} // namespace tarn::xml
