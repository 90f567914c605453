-- SPDX-License-Identifier: MIT
-- The players a wrk thread asks for: an even sample of the seeded players'
-- secrets (one a line in the file given after --), each request built once.
-- A million secrets in every thread's Lua heap, and a new request string
-- for each request, would make the collector pause for tens of
-- milliseconds: that would be the load generator's latency, not the
-- server's.
local M = {}

function M.load(file, index, build)
  local requests = {}
  local stride = 1
  local n = 0
  for _ in io.lines(file) do n = n + 1 end
  local want = 20000
  if n > want then stride = math.floor(n / want) end
  local i = 0
  for line in io.lines(file) do
    if (i + index) % stride == 0 then requests[#requests + 1] = build(line) end
    i = i + 1
  end
  collectgarbage("collect")
  collectgarbage("stop")
  return requests
end

return M
