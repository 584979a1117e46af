#pragma once
// libcurl's global set-up, done once for the program before the first request of any kind.

namespace tv::net {

void InitCurl();

}  // namespace tv::net
