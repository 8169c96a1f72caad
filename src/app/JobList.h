#pragma once

#include "app/JobSupport.h"

// The jobs "zentar <job>" runs, one file each.
namespace zentar::app::jobs {

struct Job {
    QString name;
    QString summary; // one line of "zentar --help"
    QString help; // "zentar <job> --help"
    int (*run)(const JobArguments& arguments);
};

Job backupJob();
Job restoreJob();
Job remindersJob();
Job importJob();
Job exportJob();
Job referenceJob();

} // namespace zentar::app::jobs
