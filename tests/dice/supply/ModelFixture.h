/*
 * Binds the application model to a store owned by the object and unbinds it in the destructor,
 * before that store is destroyed.
 */
#pragma once
#include "dice/supply/ApplicationModel.h"
#include "engine/store/KeyValueStore.h"

// A fresh in-memory stored state for each test.
struct FreshModel {
    engine::KeyValueStore store;
    FreshModel() { ApplicationModel::Bind(store); }
    ~FreshModel() { ApplicationModel::Unbind(); }
    ApplicationModel::Values& operator*() { return ApplicationModel::Get(); }
    ApplicationModel::Values* operator->() { return &ApplicationModel::Get(); }
};
