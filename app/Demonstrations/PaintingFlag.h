#pragma once

// Raises a lesson's painting flag while it repaints and lowers it on every way out, a refusal of
// the core included: a flag left up would make the lesson ignore every later pick of the user's.
class PaintingFlag {
 public:
  explicit PaintingFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~PaintingFlag() { flag_ = false; }
  PaintingFlag(const PaintingFlag&) = delete;
  PaintingFlag& operator=(const PaintingFlag&) = delete;

 private:
  bool& flag_;
};
