// The program's entry: its application object and the framework's main.
#include "app/SkavoApp.h"

namespace {

CSkavoApp theApp;

} // namespace

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
