#pragma once
// What the view host's source files share.

#include <QPointF>

#include "platform/Types.h"

inline CPoint ToCPoint(const QPointF& p)
{
    const QPoint q = p.toPoint();
    return CPoint(q.x(), q.y());
}
