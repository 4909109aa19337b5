#include "platform/console/ignored_keys.h"

namespace platform {
namespace {

bool f1_ignored = false;

}  // namespace

ReaderIgnoresF1::ReaderIgnoresF1() : outer_(f1_ignored) { f1_ignored = true; }

ReaderIgnoresF1::~ReaderIgnoresF1() { f1_ignored = outer_; }

bool reader_ignores_f1() { return f1_ignored; }

}  // namespace platform
