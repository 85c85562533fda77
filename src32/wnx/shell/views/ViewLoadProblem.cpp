/*
 * Holds a single pending load problem for the whole program: a later one overwrites an earlier
 * one, and taking it also clears it, so each is reported at most once.
 */
#include "src32/wnx/shell/views/ViewLoadProblem.h"

namespace {

SaidViewLoadProblem& ViewLoadProblemSaid()
{
    static SaidViewLoadProblem said;
    return said;
}

} // namespace

void SayViewLoadProblem(ViewLoadProblem problem, const std::string& window)
{
    SaidViewLoadProblem& said = ViewLoadProblemSaid();
    said.said = true;
    said.problem = problem;
    said.window = window;
}

void ForgetViewLoadProblem()
{
    ViewLoadProblemSaid() = SaidViewLoadProblem();
}

SaidViewLoadProblem TakeViewLoadProblem()
{
    SaidViewLoadProblem said = ViewLoadProblemSaid();
    ForgetViewLoadProblem();
    return said;
}
