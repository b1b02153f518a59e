#pragma once
// A console reporter that also keeps each benchmark's real time per iteration (in the benchmark's
// own unit), by function name, for the ratio tables printed at the end of a run.

#include <benchmark/benchmark.h>
#include <map>
#include <string>

namespace lumetra::bench {

class TimeCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

protected:
    std::map<std::string, double> m_times;
};

} // namespace lumetra::bench
