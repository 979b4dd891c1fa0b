#pragma once

// One step of the user's (a paste, a typed path, a click, a double-click, an
// opening) waits one bound in all on calls into the file system that do not
// answer: once one of its calls has not answered within the bound, each later
// call of the same step waits only a moment (StepGrace) before it too counts
// as one that did not answer. Calls that answer take the time they take.
// Opened at the start of a step's handler; a step opened while another is
// open on the same thread (a handler that another one's change raises) is
// part of it.
class UserStep {
 public:
  UserStep();
  ~UserStep();
  UserStep(const UserStep&) = delete;
  UserStep& operator=(const UserStep&) = delete;
};
