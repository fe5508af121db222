// The heart of the parallel step: whatever the host asks for, in whatever
// order, and whatever the body and the host do, each deliverable hands back
// exactly what the body alone makes. One test over the catalogue of cases
// (tests/fixture/case_catalog.h), each row on every deliverable.
#include <gtest/gtest.h>

#include "tests/fixture/case_catalog.h"

namespace fixture {
namespace {

class SameAsBody : public testing::TestWithParam<std::tuple<int, CatalogRow>> {};

TEST_P(SameAsBody, EveryCallAsTheBodyAlone) {
    const auto& [workers, row] = GetParam();
    ExpectRowHolds(row, workers);
}

INSTANTIATE_TEST_SUITE_P(Deliverables, SameAsBody,
                         testing::Combine(AllWorkerCounts(), testing::ValuesIn(CaseCatalog())),
                         WorkersAndRowName);

}  // namespace
}  // namespace fixture
