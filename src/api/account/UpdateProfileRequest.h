#pragma once

#include "model/account/ProfileData.h"

#include <QVariantMap>

/** The edited profile, sent as the URL query of the profile update. */
struct UpdateProfileRequest
{
    ProfileData profile;

    UpdateProfileRequest() = default;
    explicit UpdateProfileRequest(const ProfileData &profile) : profile(profile) {}

    /**
     * Twelve entries, always. Positions go out as "POINT (longitude latitude)" with every digit
     * kept, since the server stores what it gets; fewer than two numbers give "POINT ()".
     */
    QVariantMap toVariant() const;
};
