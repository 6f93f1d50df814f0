#pragma once

#include <memory>

#include "xml/DocumentService.h"
#include "xml/windows/ComDocument.h"

namespace pellar::xmlservice {

// createDocument, with the document properties named in refused treated as refused by
// the service whatever it answers, as a service without them answers: the layer then
// applies those limits itself. createDocument refuses none; tests of the layer's own
// limits refuse some. Null when creation failed; raises nothing but std::bad_alloc
// (the service out of memory).
std::shared_ptr<Document> createDocumentRefusing(DocumentClass documentClass, ServiceLimits refused);

}  // namespace pellar::xmlservice
