/*
 * Registers the three resource blocks on the first call; a static flag turns later calls into
 * no-ops.
 */
#include "app/Resources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initAmpliqResourcesImpl()
{
    Q_INIT_RESOURCE(qmldir);
    Q_INIT_RESOURCE(qml);
    Q_INIT_RESOURCE(resources);
}

void initAmpliqResources()
{
    static bool done = false;
    if (!done) {
        done = true;
        initAmpliqResourcesImpl();
    }
}
