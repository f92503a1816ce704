// A fast digest of the builder's inputs, to tell which outputs are out of date. Not for anything secret.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace content {

class Hash {
public:
    Hash& Add(std::string_view bytes);
    std::string Hex() const;

private:
    std::uint64_t state = 0xcbf29ce484222325ULL;
};

}  // namespace content
