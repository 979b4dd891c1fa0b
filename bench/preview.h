#pragma once

// The desktop look's preview, in a folder of two photos of 4,000 by 3,000
// pixels and 1,000 more names of one photo, warm.
struct PreviewFigures {
  // From selecting a photo until its preview is drawn: the median.
  double previewMs = 0;
  // The list's answer to one Down key among the photos, the preview on: the
  // median and the slowest.
  double keyMs = 0;
  double slowestKeyMs = 0;
};
PreviewFigures TimePreview(int runs);
