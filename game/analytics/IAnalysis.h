#pragma once
// A reporting service that the social SDK starter (Analysis) starts.

class IAnalysis {
public:
    virtual ~IAnalysis() = default;
    /// Starts the service.
    virtual void Init() = 0;
};
