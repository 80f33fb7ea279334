#include "resources/KeyTables.h"

const AccelTable* KeyTableResources(int& count)
{
    count = 0;
    return nullptr;
}
