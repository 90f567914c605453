-- SPDX-License-Identifier: MIT
-- wrk: authorised score reports, each request from the next of many
-- players (their secrets, one a line, in the file given after --).
local secrets = {}
local at = 0
local threads = 0

function setup(thread)
  thread:set("index", threads)
  threads = threads + 1
end

function init(args)
  for line in io.lines(args[1]) do secrets[#secrets + 1] = line end
  -- Each thread walks its own stretch of the players.
  at = math.floor((index or 0) * #secrets / 16)
  math.randomseed(1000 + (index or 0))
end

function request()
  at = at % #secrets + 1
  local body = '{"score": ' .. math.random(0, 100000) .. '}'
  return wrk.format("PUT", "/v1/boards/popquiz_gold/scores/me",
    { ["Authorization"] = "Bearer " .. secrets[at], ["Content-Type"] = "application/json" }, body)
end

done = dofile(os.getenv("POPQUIZ_BENCH_LUA_DIR") .. "/summary.lua")
