#include <cstdio>
#include <string>

#include "platform/platform.h"

int main(int argc, char** argv) {
  using namespace zorv::platform;
  std::string why;
  auto options = parseOptions(argc, argv, &why);
  if (!options) {
    std::fprintf(stderr, "zorvel: %s\n%s", why.c_str(), usage("zorvel").c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(usage("zorvel").c_str(), stdout);
    return 0;
  }
  if (!enterGameDir(*options, &why)) {
    std::fprintf(stderr, "zorvel: %s\n", why.c_str());
    return 1;
  }
  auto platform = createPlatform(*options, &why);
  if (!platform) {
    std::fprintf(stderr, "zorvel: %s\n", why.c_str());
    return 1;
  }
  std::fprintf(stderr, "zorvel: the engine cannot run games yet.\n");
  platform->recordExit(0);
  return 0;
}
