#pragma once
// The application tests and benchmarks run in: offscreen, under the pinned pt_BR locale (Qt's
// default locale and the module's format settings), with the user's settings in a temporary folder.
#include <QApplication>
#include <memory>

namespace testing_support {

// `argc` must outlive the application, as QApplication requires.
std::unique_ptr<QApplication> offscreenApplication(int &argc, char **argv);

} // namespace testing_support
