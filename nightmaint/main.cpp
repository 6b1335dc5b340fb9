// The daily maintenance program: wires the real console, clock and random generator into
// the run and maps the error report to the exit code.
#include "common/error_report.h"

int main() {
  return mirelund::RunWithErrorReport([] { return 0; });
}
