/*
 * Holds one maker in a function-local static; installing replaces it, and each request calls it or
 * yields null when it is empty.
 */
#include "docgen/layout/fortschritt.h"

namespace docgen::layout {
namespace {

FortschrittMacher& macher() {
  static FortschrittMacher m;
  return m;
}

}  // namespace

void setze_fortschritt_macher(FortschrittMacher m) { macher() = std::move(m); }

std::unique_ptr<Fortschritt> fortschritt_machen(const Balkenlage& lage) {
  return macher() ? macher()(lage) : nullptr;
}

}  // namespace docgen::layout
