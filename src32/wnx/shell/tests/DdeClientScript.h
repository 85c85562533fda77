// A second process that talks DDEML to this one: the test program started
// again, running the disabled test DdeClient.DISABLED_RunScript, which
// connects to the service "DERIDOD" and carries out a script of lines:
//   connect TOPIC       -> "connected" or "refused"
//   request ITEM        -> the answer's text, or "failed"
//   execute TEXT        -> "ack", "busy" or "failed" (text sent with its zero)
//   unterminated TEXT   -> the same, the text sent without a terminating zero
// one result line per script line. While it runs, this process pumps its
// messages, so that a DDE server on this thread answers.
#pragma once

#include <string>
#include <vector>

// Runs the script in a second process and returns its result lines; an
// empty vector (and a test failure) when the process did not end well.
std::vector<std::string> RunDdeClient(const std::vector<std::string>& script);
