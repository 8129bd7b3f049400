/*
 * Passes the arguments to the desktop runner and returns its result.
 */
#include "desktop/run.h"

int main(int argc, char** argv) {
  return vorlin::desktop::run(argc, argv);
}
