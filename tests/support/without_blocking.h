#pragma once
#include <functional>

// Runs check in a child process that an alarm ends after five seconds, so a call that blocks
// fails the test instead of hanging it. True when the child finished and check held.
bool HoldsWithoutBlocking(const std::function<bool()>& check);
