#pragma once

#include <vector>

#include "Speech/SherpaRecognizer.h"
#include "Speech/SlidingWindow.h"

// One parse of the sliding window through the recogniser: its tokens become words (unknown-token
// marks cleaned out) joined with single spaces, and the samples where the words start.
SlidingWindow::Heard WindowParse(SherpaRecognizer& recognizer, const std::vector<float>& samples);
