/*
 * A forked child turns check's result into its exit status; death by SIGALRM counts as false too.
 */
#include "tests/support/without_blocking.h"

#include <sys/wait.h>
#include <unistd.h>

bool HoldsWithoutBlocking(const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(5);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
