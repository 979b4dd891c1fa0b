#pragma once

// The runs with a cold page cache, as root: each timed pass after dropping
// the page cache, dentries and inodes. On 100,000 entries the floor, the
// parallel floor in each of its ways, one listing and the opening; with
// --large the parallel floor's ways and one listing on 1,000,000 entries too.
//
//   seekpane-bench --cold [runs] [--large]
int RunCold(int argc, char** argv);
