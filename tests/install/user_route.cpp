// A user's own directory program, built with the flags pkg-config gives for
// pylldc alone: the route class of the public directory API is defined in
// the directory layer library, which the program links through pylldc.
#include <cstdio>
#include <cstring>

#include "pylldc/pyl_route_def.h"

int main() {
  pylRouteDef route("LOW", "HIGH", "SUBNET");
  pylRouteDef copy(route);
  if (std::strcmp(copy.getQueue(), "LOW@HIGH@SUBNET") != 0 || !copy.matchesSubnet("subnet")) {
    std::printf("the route's queue is '%s'\n", copy.getQueue());
    return 1;
  }
  std::printf("route done\n");
  return 0;
}
