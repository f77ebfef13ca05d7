#include "help/help_resources.h"

#include <QtCore/qresource.h>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitHelpQrc() {
    Q_INIT_RESOURCE(help);
}

namespace lintora::help {

void InitHelpResources() {
    static const bool done = (InitHelpQrc(), true);
    (void)done;
}

}  // namespace lintora::help
