// A warning on purpose: built only by the test that, with warnings as errors, a
// warning fails the build.
int plantedWarning() {
  int unused = 0;
  return 1;
}
