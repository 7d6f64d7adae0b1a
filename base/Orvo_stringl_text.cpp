// The string toolbox.
#include "base/Orvo_stringl.h"

namespace orvo {

std::string StripLTBlanks(std::string_view S) {
  size_t b = 0, e = S.size();
  while (b < e && S[b] == ' ') ++b;
  while (e > b && S[e - 1] == ' ') --e;
  return std::string(S.substr(b, e - b));
}

}  // namespace orvo
