#include "perl/PerlTextBuffer.h"

#include "perl/PerlDoc.h"

void CPerlTextBuffer::SetModified(bool modified)
{
    if (m_pOwnerDoc)
        m_pOwnerDoc->SetModifiedFlag(modified);
}
