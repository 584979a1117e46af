#include "platform/os/secret_text.h"

#include <sodium.h>

namespace tv::os {

void Wipe(std::string& text) {
  // data() to capacity() is the string's own memory, whether on the heap or inside the object.
  sodium_memzero(text.data(), text.capacity());
  text.clear();
}

SecretText SecretText::WithRoom(std::size_t bytes) {
  SecretText text;
  text.reserve(bytes);
  return text;
}

}  // namespace tv::os
