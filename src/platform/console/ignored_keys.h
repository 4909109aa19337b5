// Whether the waiting reader ignores F1, so that a hook on the extended keys
// may take it. A reader that ignores F1 (the number fields, the editors'
// loops) declares so for as long as it reads. The file-name field types F1's
// scan code as ';' and the message that awaits any key ends on it, so
// neither declares one.
#pragma once

namespace platform {

class ReaderIgnoresF1 {
 public:
  ReaderIgnoresF1();
  ~ReaderIgnoresF1();
  ReaderIgnoresF1(const ReaderIgnoresF1&) = delete;
  ReaderIgnoresF1& operator=(const ReaderIgnoresF1&) = delete;

 private:
  bool outer_;
};

bool reader_ignores_f1();

}  // namespace platform
